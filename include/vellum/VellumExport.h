#pragma once

// Exports of prepared pages to XLSX, CSV, HTML, SVG, PNG and PDF behind one
// interface, for programs that link Vellum::Export.

#include "engine/output/export/PageExporter.h"
#include "vellum/Vellum.h"

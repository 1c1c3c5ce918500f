#pragma once

#include <QString>

namespace vl {

struct ExportFormat;

// Where an export writes: a file with the format's suffix, or a folder that
// receives a file per page.

// The target after a change of format: a suffix of an export format is
// replaced by the new format's, and a folder format's target has none.
// Other suffixes belong to the name ("Week 12.draft" becomes
// "Week 12.draft.pdf").
QString TargetForFormat(const QString& target, const ExportFormat& format);

// The target as it is written: a file name without a suffix gets the
// format's.
QString CompletedTarget(const QString& target, const ExportFormat& format);

// One sentence on what keeps the target from being written (no full path,
// a folder where a file is wanted or the reverse, a missing folder);
// empty when nothing does. Whether the user may write there shows only
// when writing.
QString TargetProblem(const QString& target, const ExportFormat& format);

// A file name for a document: its name without the characters that file
// names cannot hold, or "report" when nothing is left.
QString TargetBaseName(const QString& documentName);

} // namespace vl

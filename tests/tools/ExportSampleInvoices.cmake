# Builds the sample invoices on the shop database and exports them as a
# workbook in layout mode, then from the saved prepared file as a workbook in
# data mode and as CSV, and has Python's openpyxl and csv module read them
# back (check_invoice_exports.py). Arguments: VELLUM, SHOP (the folder of
# shop.sqlite, Invoices.vlf and Invoices.args), OUT (a scratch folder),
# PYTHON (a Python with openpyxl), CHECK (the checking script).
file(STRINGS "${SHOP}/Invoices.args" queries)
file(MAKE_DIRECTORY "${OUT}")
include("${CMAKE_CURRENT_LIST_DIR}/RunSteps.cmake")
run("${VELLUM}" build "${SHOP}/Invoices.vlf" --database "${SHOP}/shop.sqlite" ${queries}
    --now "2026-12-01 09:00:00" --locale en_US --xlsx "${OUT}/layout.xlsx"
    --vlp "${OUT}/Invoices.vlp")
run("${VELLUM}" export "${OUT}/Invoices.vlp" --to xlsx "${OUT}/data.xlsx" --xlsx-mode data)
run("${VELLUM}" export "${OUT}/Invoices.vlp" --to csv "${OUT}/data.csv")
run("${PYTHON}" "${CHECK}" "${OUT}/layout.xlsx" "${OUT}/data.xlsx" "${OUT}/data.csv")

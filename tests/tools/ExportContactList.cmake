# Makes an organizer of COUNT contacts, builds its contact list and exports it
# as a workbook in layout mode, then from the saved prepared file as a
# workbook in data mode and as CSV, and has Python's openpyxl and csv module
# read them back (check_contact_list_exports.py). Arguments: VELLUM,
# SAMPLES (vellum-samples), TEMPLATE (Contact List.vlf), COUNT, OUT (a
# scratch folder), PYTHON (a Python with openpyxl), CHECK (the script).
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
include("${CMAKE_CURRENT_LIST_DIR}/RunSteps.cmake")
run("${SAMPLES}" "${OUT}/organizer" --count ${COUNT} --today 2026-12-01)
run("${VELLUM}" build "${TEMPLATE}" --organizer "${OUT}/organizer" --now "2026-12-01 09:00:00"
    --locale en_US --xlsx "${OUT}/layout.xlsx" --vlp "${OUT}/list.vlp")
run("${VELLUM}" export "${OUT}/list.vlp" --to xlsx "${OUT}/data.xlsx" --xlsx-mode data)
run("${VELLUM}" export "${OUT}/list.vlp" --to csv "${OUT}/data.csv")
run("${PYTHON}" "${CHECK}" ${COUNT} "${OUT}/layout.xlsx" "${OUT}/data.xlsx" "${OUT}/data.csv")

# Builds the invoice template on the sample shop database with `vellum build
# --database` and the queries written beside the template, and checks that
# the build succeeds with at least one page and leaves the database as it
# was, and that the first invoice carries its number as a barcode and a
# payment code for its total (a point as the decimal separator, as banking
# apps read it, whatever the locale); and that the JSON and CSV copies of
# the shop's data give the same pages. Arguments: VELLUM (the program), SHOP (the folder of shop.sqlite,
# Invoices.vlf and Invoices.args), OUT (a scratch folder).
file(STRINGS "${SHOP}/Invoices.args" queries)
list(LENGTH queries count)
if(NOT count EQUAL 4)
  message(FATAL_ERROR "expected two queries in ${SHOP}/Invoices.args")
endif()
file(MAKE_DIRECTORY "${OUT}")
set(json "${OUT}/Invoices.json")
file(REMOVE "${json}")
file(SHA256 "${SHOP}/shop.sqlite" before)
execute_process(
  COMMAND "${VELLUM}" build "${SHOP}/Invoices.vlf" --database "${SHOP}/shop.sqlite" ${queries}
          --now "2026-12-01 09:00:00" --locale en_US --json "${json}"
  RESULT_VARIABLE status
  ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT errors STREQUAL "")
  message(FATAL_ERROR "vellum build exited with ${status}: ${errors}")
endif()
file(READ "${json}" text)
string(JSON pages ERROR_VARIABLE jsonError GET "${text}" totalPages)
if(jsonError OR NOT pages GREATER 0)
  message(FATAL_ERROR "no pages (${jsonError})")
endif()
foreach(wanted "\"data\": \"INV00001\""
               "DE89370400440532013000\\nEUR532.02\\n\\n\\nInvoice 1\"")
  string(FIND "${text}" "${wanted}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "no barcode with ${wanted} in ${json}")
  endif()
endforeach()
# The same invoices from the JSON copy (the lines nested in each order) and
# from the CSV copies (the lines related to their order by its number):
# every page the same as from the database.
set(json_copy "${SHOP}/shop.json")
foreach(source json csv)
  if(source STREQUAL "json")
    set(data --data "Orders=${json_copy}:orders" --data "Lines=${json_copy}:orders.lines")
  else()
    set(data --data "Orders=${SHOP}/orders.csv" --data "Lines=${SHOP}/order_lines.csv"
             --relate Lines.order_id=Orders.id)
  endif()
  set(copy "${OUT}/Invoices-${source}.json")
  file(REMOVE "${copy}")
  execute_process(
    COMMAND "${VELLUM}" build "${SHOP}/Invoices.vlf" ${data}
            --now "2026-12-01 09:00:00" --locale en_US --json "${copy}"
    RESULT_VARIABLE status
    ERROR_VARIABLE errors)
  if(NOT status EQUAL 0 OR NOT errors STREQUAL "")
    message(FATAL_ERROR "vellum build from the ${source} copy exited with ${status}: ${errors}")
  endif()
  file(READ "${copy}" pagesFromCopy)
  if(NOT pagesFromCopy STREQUAL text)
    message(FATAL_ERROR "the invoices from the ${source} copy (${copy}) differ from ${json}")
  endif()
endforeach()
file(SHA256 "${SHOP}/shop.sqlite" after)
if(NOT before STREQUAL after)
  message(FATAL_ERROR "the build changed the database")
endif()
message(STATUS "Invoices: ${pages} page(s)")

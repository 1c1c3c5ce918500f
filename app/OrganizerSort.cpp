/*
 * Orders task and contact records for reports. Text keys are compared as their stored code-page
 * bytes, case-insensitively, and dates are compared with a one-millisecond tolerance. Each record
 * comparator is a three-way function that checks its keys in turn and returns at the first nonzero
 * result. sortBy turns any of them into the strict less-than that std::sort needs over lists of
 * owning pointers.
 */
#include "app/OrganizerSort.h"

#include "engine/build/TvlEngine.h"
#include "engine/script/CodePage.h"

#include <algorithm>
#include <cmath>

namespace quillet {

// The organizer orders its records by their upper-cased bytes in the code
// page its files hold, whatever the engine keeps its text in.
int CompareStoredKeys(std::string_view a, std::string_view b) {
    return vl::CurrentCodePage().compareIgnoringCase(a, b);
}

int CompareKeys(const std::string& a, const std::string& b) {
    std::string storedA, storedB;
    // When both texts convert to the code page, they compare exactly as stored record keys do, so
    // engine text and file text sort alike.
    if (vl::CodePageBytesOf(a, storedA) && vl::CodePageBytesOf(b, storedB))
        return CompareStoredKeys(storedA, storedB);
    // text no organizer file holds: upper-cased characters in code order
    const auto& locale = vl::Globals().localeService();
    const int c = locale.upperCase(a).compare(locale.upperCase(b));
    // Reduces the string comparison to -1, 0 or 1, matching CompareStoredKeys.
    return (c > 0) - (c < 0);
}

int CompareDates(double a, double b) {
    // Dates count in days, so one millisecond is 1/86,400,000 of a day.
    constexpr double kMillisecond = 1.0 / 86'400'000.0;
    if (std::fabs(a - b) < kMillisecond) return 0;
    return a < b ? -1 : 1;
}

namespace T = TaskOffset;
namespace C = ContactOffset;

int CompareTasks(const TTaskRecord& a, const TTaskRecord& b) {
    // A nonzero category comparison decides the order; due date and name only break ties.
    if (const int c = CompareStoredKeys(a.storedText(T::Category), b.storedText(T::Category)))
        return c;
    if (const int c = CompareDates(a.dueDate(), b.dueDate())) return c;
    return CompareStoredKeys(a.storedText(T::Name), b.storedText(T::Name));
}

int CompareContactsByCategory(const TContactRecord& a, const TContactRecord& b) {
    if (const int c = CompareStoredKeys(a.storedText(C::Category), b.storedText(C::Category)))
        return c;
    return CompareContactsByName(a, b);
}

int CompareContactsByName(const TContactRecord& a, const TContactRecord& b) {
    return CompareStoredKeys(a.storedText(C::Name), b.storedText(C::Name));
}

namespace {

template <typename List, typename Compare> void sortBy(List& list, Compare compare) {
    // std::sort is not stable, so records equal on every key may come out in any relative order.
    std::sort(list.begin(), list.end(),
              [&](const auto& a, const auto& b) { return compare(*a, *b) < 0; });
}

} // namespace

void SortTasks(TTaskList& tasks) {
    sortBy(tasks, CompareTasks);
}
void SortContactsByCategory(TContacts& contacts) {
    sortBy(contacts, CompareContactsByCategory);
}
void SortContactsByName(TContacts& contacts) {
    sortBy(contacts, CompareContactsByName);
}

} // namespace quillet

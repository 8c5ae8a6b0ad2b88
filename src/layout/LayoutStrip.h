// The layout-sample strip below the page view: five miniature pages of the current
// mode's candidates, one strip page at a time, and how a click or a page change selects
// a candidate.
#pragma once

#include <cstdint>
#include <string>

#include "layout/PageLayout.h"

namespace quill {

// The strip's client area on the layout screen.
constexpr int kLayoutStripWidth = 546;
constexpr int kLayoutStripHeight = 117;
// The label number's box, centred at the bottom of its slot.
constexpr int kStripNumberWidth = 40;
constexpr int kStripNumberHeight = 15;

// One of the five slots: its fifth of the strip and the miniature paper inside it.
struct StripSlot {
  PageRect slot;
  PageRect paper;
};
// The margin around a miniature: 2 x (strip height / 20), at least 10.
int StripMargin(std::int32_t stripHeight);
StripSlot StripSlotAt(const PageGeometry& page, std::int32_t stripWidth, std::int32_t stripHeight, int slot);
// The slot of a strip x, or -1 outside the strip.
int StripSlotOfX(std::int32_t x, std::int32_t stripWidth);

// The candidate a slot of the current strip page shows, or -1 when there is none.
int StripCandidate(const PageLayout& page, int slot);

// A click at x: the candidate of the slot under it becomes selected when it exists and is
// not selected already. Whether the selection changed (the label and grid modes then send
// their readout).
bool ClickStrip(PageLayout& page, std::int32_t x, std::int32_t stripWidth);
// Strip page p: ignored when it is the page showing or not below the page count;
// otherwise it shows, and the candidate in the same slot of it (at most the last) becomes
// selected. Whether anything changed.
bool ShowStripPage(PageLayout& page, int stripPage);

// The number shown under a label sheet's miniature: its name up to the first ",", when
// the name starts with a digit; nothing for grids and other names.
std::string StripLabelNumber(const PageLayout& page, int candidate);
PageRect StripNumberBox(const StripSlot& slot);

}  // namespace quill

/*
 * Maps between the candidates of a page layout and the slots of a strip that shows kStripSlots of
 * them at a time. The candidate in a slot is stripPage * kStripSlots + slot, and clicks, paging
 * and drawing positions all follow from that. A slot or candidate that does not exist is -1, which
 * the functions pass along.
 */
#include "layout/LayoutStrip.h"

#include <algorithm>
#include <cctype>

namespace quill {
namespace {

constexpr int kStripMarginDivisor = 20;
constexpr int kMinStripMargin = 10;

}  // namespace

int StripMargin(std::int32_t stripHeight) {
  // The result is even, so half of it fits exactly on each side: height 100 gives 10, height 199
  // gives 18.
  return std::max(kMinStripMargin, 2 * (stripHeight / kStripMarginDivisor));
}

StripSlot StripSlotAt(const PageGeometry& raw, std::int32_t stripWidth, std::int32_t stripHeight, int slot) {
  const PageGeometry page = NormalisePageGeometry(raw);
  StripSlot s;
  // Both edges use the same formula, so a slot ends where the next begins and the last ends at
  // stripWidth.
  const std::int64_t left = std::int64_t(slot) * stripWidth / kStripSlots;
  const std::int64_t right = std::int64_t(slot + 1) * stripWidth / kStripSlots;
  s.slot = {static_cast<std::int32_t>(left), 0, static_cast<std::int32_t>(right), stripHeight};
  const std::int32_t margin = StripMargin(stripHeight);
  const PageRect room = RectAt(s.slot.left + margin / 2, margin / 2, s.slot.width() - margin, stripHeight - margin);
  s.paper = FitPhoto(page.paperWidth, page.paperHeight, room);
  return s;
}

int StripSlotOfX(std::int32_t x, std::int32_t stripWidth) {
  // Also keeps a zero width out of the division below.
  if (x < 0 || x >= stripWidth || stripWidth <= 0) return -1;
  return static_cast<int>(std::int64_t(x) * kStripSlots / stripWidth);
}

int StripCandidate(const PageLayout& page, int slot) {
  if (slot < 0 || slot >= kStripSlots) return -1;
  const int candidate = page.stripPage * kStripSlots + slot;
  return candidate < CandidateCount(page) ? candidate : -1;
}

bool ClickStrip(PageLayout& page, std::int32_t x, std::int32_t stripWidth) {
  const int candidate = StripCandidate(page, StripSlotOfX(x, stripWidth));
  // A click outside the strip, on an empty slot or on the current selection changes nothing.
  if (candidate < 0 || candidate == page.selected) return false;
  page.selected = candidate;
  return true;
}

bool ShowStripPage(PageLayout& page, int stripPage) {
  if (stripPage == page.stripPage || stripPage < 0 || stripPage >= StripPageCount(page)) return false;
  page.stripPage = stripPage;
  // The selection keeps its slot on the new page; where a short last page lacks that slot, the
  // last candidate is taken.
  const int wanted = stripPage * kStripSlots + page.selected % kStripSlots;
  page.selected = std::max(0, std::min(wanted, CandidateCount(page) - 1));
  return true;
}

std::string StripLabelNumber(const PageLayout& page, int candidate) {
  if (page.mode != kLabelMode || candidate < 0 || candidate >= CandidateCount(page)) return std::string();
  const std::string& name = page.sheets[candidate].name;
  if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0]))) return std::string();
  // A name without a comma is returned whole; "5160, 5260" gives "5160".
  return name.substr(0, name.find(','));
}

PageRect StripNumberBox(const StripSlot& slot) {
  const std::int32_t x = slot.slot.left + (slot.slot.width() - kStripNumberWidth) / 2;
  return RectAt(x, slot.slot.bottom - kStripNumberHeight, kStripNumberWidth, kStripNumberHeight);
}

}  // namespace quill

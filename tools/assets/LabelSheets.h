// "lblspec.ini": the label sheets the "Avery Labels" layout offers, by family and paper.
//
//   [LABELPREFIX]              family prefix = display name, in the order the layout
//                              screen cycles through them
//   [prefix + paper key]       label name = x, y, width, height, pitch across, pitch down,
//                              columns, rows
//
// The paper key is the paper's width and height in 1/600 inch, each rounded to a multiple
// of 20 ("5100_6600" for US Letter, "4960_7020" for A4 at 300, 360, 600 or 720 dpi). Sizes
// and positions are in 1/600 inch from the paper's top-left corner, taken from the makers'
// published sheet dimensions. Label names begin with the sheet's product number and a ","
// so that the layout-sample strip can show the number.
#pragma once

#include <string>
#include <vector>

namespace assets {

struct PaperSize {
  const char* key;  // the section suffix
  int width, height;  // printable paper, 1/600 inch
};

struct LabelSpec {
  std::string name;
  int x, y, w, h, pitchX, pitchY, columns, rows;
};

struct LabelSection {
  std::string prefix;
  std::string familyName;
  const PaperSize* paper;
  std::vector<LabelSpec> sheets;
};

// Every family on every paper, in file order.
std::vector<LabelSection> LabelSections();

std::string EncodeLabelFile(const std::vector<LabelSection>& sections);

// Parses the file the way the program reads it (families from LABELPREFIX in order, then
// each family's section for each paper) and checks every rule the layout relies on: the
// family and name limits, eight integers per label, pitches not below the label size, at
// most 100 labels a sheet and 200 sheets a section, every label on its paper, and names
// that begin with a product number and ",". Empty when all holds, else the first problem.
std::string CheckLabelFile(const std::string& text);

bool WriteLabelFile(const std::string& path);

}  // namespace assets

// The whole-image branch of the geometry commands 156 to 161 on a document's record:
// the operation runs on the record's Image and its result takes the Image's place.
#pragma once

#include <cstdint>

#include "image/Image.h"
#include "ops/FixedPalette16.h"

namespace quill {

// The largest side a document record holds (its size fields are 16-bit).
constexpr std::int32_t kMaxDocumentSide = 65535;

// Runs command 156 (flip horizontally), 157 (flip vertically) or 158 to 161 (RotateImage
// by rotateAngle, the angle RotateCommandAngle gives) on the Image of the record block and
// puts the result in the record with its width and height. Returns the Image the record
// held before, for the caller to hand to the undo store or free; empty when nothing
// changed: no Image, a selection (those commands act on the selection, which this branch
// does not handle), another command, an operation that gave nothing (Esc, memory) or a
// result too large for the record. The record's cached palette stays for the caller, who
// deletes it when the Image changed.
Image ApplyGeometryToRecord(BlockHandle record, int command, int rotateAngle, PaletteColour fill);

// Sets both resolution fields of an Image to dots per inch, in place (the Image Size
// dialog's answer Yes to "Change resolution without creating a new document?").
bool SetImageResolution(BlockHandle image, int dotsPerInch);

}  // namespace quill

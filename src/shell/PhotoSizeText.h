// The photo-size readout of the layout screen: the text the page's two readout messages
// carry, formatted for the photo-size box.
#pragma once

#include <cstdint>
#include <string>

namespace quill {

// Label sheets and one-size grids: the size in tenths of an inch packed as
// (width << 8) | height, and the sheet's name. "<name>, 4.0"x6.0"" or, without a name,
// " Photo Size: 4.0"x6.0"".
std::string LabelPhotoSizeText(std::uint32_t packedTenths, const std::string& name);

// Packed photos: the piece in whole inches packed as (height << 8) | width, and the photo
// in pixels packed as (height << 16) | width (or the piece again when the cell is empty).
// The photo is fitted into the piece without distortion and scaled by the margin
// percentage: " Photo Size: 3.5"x5.0"".
std::string PackedPhotoSizeText(std::uint32_t packedInches, std::uint32_t packedPhoto, int margin);

}  // namespace quill

// PCM WAV files written from samples held in a real matrix or an array of numbers: the plain
// 44-byte header, 8-, 16- or 32-bit integer samples frame by frame, a pad byte behind odd data and
// an optional trailer text. Samples are full scale in [-1, 1); unless told not to, the writer
// scales them down so that none exceeds the largest code.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "matrix/core/Array.h"
#include "matrix/core/Variant.h"

class clsMatrix;

namespace audio {

// Writes `data` (a clsMatrix object or an array of numbers, neither changed) as a PCM WAV file.
// The arguments beside the data and the rescale flag (always given: 0 scales, anything else
// writes the samples as they are) are read by their count and kind:
//   (name)                          8000 Hz, 16 bits
//   (rate, name)  / (name, trailer)   by whether the second is numeric
//   (rate, bits, name) / (rate, name, trailer)   by whether the third is numeric
//   (rate, bits, name, trailer)     with the sixth argument
// A name without "." in its file name gets ".wav". Shape: with 3 or more columns and fewer than 3
// rows the rows are channels; otherwise the columns are.
// The file is written the safe way of vb::files::Replacement: a new file takes the name's place
// only when whole, and a folder, link or other non-regular file under the name is refused.
// Returns true when the whole file was written. Otherwise one message says why and a file of
// that name keeps what it held: the file could not be created (the fopen box), the data is
// neither a real matrix nor an array of numbers ("Incorrect First parametr"), the width is not
// 8, 16 or 32 bits ("Cannot write WAVE files with more than 16 bits/sample.", before anything is
// touched), or a write failed (the runtime's reason, in the box of "wavwrite_matrix").
bool wavwrite_matrix(const Variant& data, const Variant& a2, const Variant& a3, const Variant& a4,
                     const Variant& flag, const Variant& a6 = Variant::MissingArg());

// The smallest and the largest element of an array, as a new 1 x 2 clsMatrix [smallest largest]
// (elements compared in pairs, about 3n/2 comparisons). An array without elements gives nullptr.
std::shared_ptr<clsMatrix> minmax_array(const Array<double>& arr);

// The integer code of a sample for a width of `bytes` (1: x*128+128, 2: x*32768, 4:
// x*2147483647), rounded half to even and kept within the code range.
int32_t PcmCode(double x, int bytes);

}  // namespace audio

// A single-pass reader for the everyday shape of our property lists: UTF-8, the standard
// declaration and DOCTYPE, plain elements without attributes (but <plist>'s), the five predefined
// entities and character references. It builds the DataValue tree straight from the bytes, with
// no DOM in between, which is what every scene arrival and every talk pays for.
//
// It never reports an error: anything outside that shape, well-formed or not (comments, CDATA,
// other encodings, CR line ends, odd numbers, any fault at all), makes it give up, and the full
// reader (Plist::parse on pugixml) reads the document instead and says what is wrong and where.
// So a document reads the same whichever reader takes it.
#pragma once

#include <cstddef>

#include "engine/files/DataValue.h"

namespace engine {

class PlistFastReader {
public:
    /// True, with the document's value in `out`, when the document has the everyday shape and
    /// is sound; false (and `out` untouched) when the full reader must decide.
    static bool read(const char* data, size_t size, DataValue* out);
};

}  // namespace engine

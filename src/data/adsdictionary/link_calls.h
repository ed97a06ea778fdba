// The two engine calls that create and drop a link to another dictionary, taking the
// dictionary connection's handle explicitly and doing only the conversion of their arguments.
// The dictionary component is their user; they return the engine's result unchecked.
//
// Threading: as the engine's calls (any thread).
#pragma once

#include <cstdint>
#include <string>

#include "client_engine.h"
#include "data/adsdictionary/object_options.h"

namespace data {

// AdsDDCreateLink with the options as CreateLinkOptions gives them.
uint32_t CreateDictionaryLink(AdsHandle dictionary, const std::string& alias,
                              const std::string& path, const std::string& userName,
                              const std::string& password, TAdsLinkOptions options);

// AdsDDDropLink with dropGlobal as a 16-bit 0 or 1.
uint32_t DropDictionaryLink(AdsHandle dictionary, const std::string& name, bool dropGlobal);

}  // namespace data

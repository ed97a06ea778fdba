/*
 * Thin wrappers that pass a dictionary handle and C strings to the engine's link calls. The
 * options go through CreateLinkOptions and dropGlobal through EngineFlag. The engine's result is
 * returned unchecked, leaving the caller to handle errors.
 */
#include "data/adsdictionary/link_calls.h"

#include "data/adsdictionary/engine_codes.h"

namespace data {

uint32_t CreateDictionaryLink(AdsHandle dictionary, const std::string& alias,
                              const std::string& path, const std::string& userName,
                              const std::string& password, TAdsLinkOptions options) {
  return AdsDDCreateLink(dictionary, alias.c_str(), path.c_str(), userName.c_str(),
                         password.c_str(), CreateLinkOptions(options));
}

uint32_t DropDictionaryLink(AdsHandle dictionary, const std::string& name, bool dropGlobal) {
  return AdsDDDropLink(dictionary, name.c_str(), EngineFlag(dropGlobal));
}

}  // namespace data

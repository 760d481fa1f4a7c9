#pragma once
// Interned keys of texts and asset addresses. An address is a catalogue key of the content system
// (folder, name and extension joined as text); it is never turned into a file path here. The
// folders are named as the content stores them: "Atalas/..." (for "Atlas") is such a stored name,
// kept as it is by every table that makes an address in it.
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace Config {

// StringMap key of `text`: 0 for an empty text, 1 or more otherwise.
int32_t InternKey(std::string_view text);
// Key of the address prefix + name + suffix; 1 or more, also for an empty name.
int32_t ResourceKey(std::string_view prefix, std::string_view name, std::string_view suffix);
// Key of the address made of all `parts` joined.
int32_t ResourceKey(std::initializer_list<std::string_view> parts);
// As ResourceKey, but -1 (no resource) when `name` is empty.
int32_t ResourceKeyOrNone(std::string_view prefix, std::string_view name, std::string_view suffix);

// As ResourceKey and ResourceKeyOrNone, for a `name` the caller keeps as a view (a row field of an
// address column): afterwards it views the same bytes inside the interned address, which are kept
// for the life of the process, so the row needs no copy of its own. In the list form, `name` must
// be one of the parts (the same view); an empty name is left as it is.
int32_t AddressKey(std::initializer_list<std::string_view> parts, std::string_view& name);
int32_t AddressKey(std::string_view prefix, std::string_view& name, std::string_view suffix);
int32_t AddressKeyOrNone(std::string_view prefix, std::string_view& name, std::string_view suffix);

}  // namespace Config

#pragma once
// Each pack and shop file whose classes are reached only by name (from templates) defines one of
// these; the install calls them so the static-library link keeps those registrations.
namespace Lobby {

void LinkCardBoxCell();
void LinkCardPackOpenWindow();
void LinkRevealWindows();
void LinkPackCardPage();
void LinkShopWindow();

}  // namespace Lobby

#pragma once
// Call once where the battle scene or its templates are used, so the linker keeps the
// registrations of the battle's components (ViewRegistrations.cpp).
namespace Battle::Presentation {
void LinkViewRegistrations();
}

#pragma once
// Keeps the registrations of the camera effects, shader drivers and small components
// (EffectRegistrations.cpp) in the link; LinkViewRegistrations calls it.
namespace Battle::Presentation {
void LinkEffectRegistrations();
}

#pragma once
// Wires the application services into an engine's frame. The composition root calls it once,
// right after building the engine; the hooks live as long as the engine.
//  - Frame start (first frame hook): the content provider's Pump, so a text asset requested during
//    frame N completes at the start of frame N+1 and a routine awaiting it resumes in N+1's routine
//    phase.
//  - Frame start: the application's target frame rate is handed to the engine whenever it changes
//    (the application owns the setting).
//  - End of frame (and frame start, for a request made between frames): Application::Quit()
//    becomes Engine::RequestQuit(), so the loop stops after the frame that asked.
//  - Quit: Application::Shutdown() (quitting, then unloading: preferences are saved, sockets
//    closed, tables released).
namespace Platform {

class Engine;

void InstallEngineServices(Engine& engine);

}  // namespace Platform

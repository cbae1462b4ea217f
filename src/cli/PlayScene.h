// The scene the window shows first.
#pragma once

namespace eng {
class Engine;
class Scene;
}  // namespace eng

namespace tenfold::cli {

// Builds the first scene of the game into `scene`. Until the application root provides its
// scene builder, this shows a still preview of the playing screen (background, the board
// panel with a few blocks, a title and the version) so that the window and screenshots have
// something to show. Replace the body with the root's builder once it exists.
void BuildFirstScene(eng::Scene& scene);

// Installs BuildFirstScene as the engine's scene builder and loads it.
void LoadFirstScene(eng::Engine& engine);

}  // namespace tenfold::cli

// Builders of the effect and item templates the game session loads by path: the score text,
// the flying item icons and their effect, and the animated bomb of the bomb piece and of the
// continue blast. A path that already has a builder keeps it.
#pragma once

namespace eng {
class Engine;
}

namespace tenfold {

class EffectTemplates {
public:
    static constexpr const char* BLAST_BOMB = "Prefab/BlastBomb";
    static constexpr const char* BLAST_CLIP = "Blast";
    static constexpr const char* BLAST_EVENT = "Blast";
    // Length of the bomb's animation and the moment of its blast within it.
    static constexpr float BLAST_CLIP_DURATION = 1.f;
    static constexpr float BLAST_MOMENT = 0.8f;
    // How the score text rises and fades.
    static constexpr float SCORE_TEXT_RISE = 0.6f;
    static constexpr float SCORE_TEXT_TIME = 0.8f;
    static constexpr float SCORE_TEXT_FADE_DELAY = 0.45f;
    static constexpr float SCORE_TEXT_FADE = 0.35f;

    static void Register(eng::Engine& engine);
};

}  // namespace tenfold

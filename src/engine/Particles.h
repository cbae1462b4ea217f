// Particle bursts: a component that throws out a number of particles at once (on its first
// frame, or on Play) and simulates them on game time. Particles live in world space from the
// moment they are emitted. Random draws come from eng::Random::Effects() (never the game's stream), so a seeded
// run is repeatable and no burst changes what the game deals.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Render.h"

namespace eng {

struct Particle {
    Vec2 position;  // world units
    Vec2 velocity;  // world units per second
    float age = 0.f;
    float lifetime = 1.f;
    float startSize = 1.f;
    float rotation = 0.f;         // degrees
    float angularVelocity = 0.f;  // degrees per second
    Color color = Color::White();
};

class ParticleBurst : public Component {
public:
    int count = 12;
    float lifetimeMin = 0.5f;
    float lifetimeMax = 1.f;
    float speedMin = 1.f;
    float speedMax = 3.f;
    float direction = 90.f;  // degrees, 0 = right, 90 = up
    float spread = 360.f;    // width of the cone of directions, degrees
    float radius = 0.f;      // particles start anywhere within this circle around the object
    Vec2 gravity{0.f, 0.f};  // acceleration, world units per second squared
    float startSizeMin = 0.2f;
    float startSizeMax = 0.2f;
    float endSize = 0.f;     // size at the end of each particle's life; negative keeps the start size
    float rotationMin = 0.f;
    float rotationMax = 0.f;
    float angularVelocityMin = 0.f;
    float angularVelocityMax = 0.f;
    Color startColor = Color::White();
    bool fadeOut = true;     // alpha falls to zero over each particle's life
    std::string sprite;      // resource path; empty draws plain squares
    SortingLayer sortingLayer = SortingLayer::Effect;
    int sortingOrder = 0;
    bool playOnStart = true;
    bool destroyWhenDone = true;  // destroy the object once every particle has died

    // Emits a new burst (on top of any particles still alive).
    void Play();
    // Removes every particle at once.
    void Clear();
    bool isPlaying() const { return !particles_.empty(); }
    size_t aliveCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }

    // Current look of a particle.
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;

    // Gives every particle burst in the subtree of `root` the constant start colour `color`.
    static void SetStartColorInChildren(GameObject& root, Color color);

protected:
    void Start() override;
    void Update() override;

private:
    std::vector<Particle> particles_;
    bool played_ = false;
};

}  // namespace eng

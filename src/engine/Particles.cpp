/*
 * Emits, ages and removes the particles of a burst. Play, called directly or from Start, appends
 * to particles_; Update moves them, drops the expired and may then have the scene destroy the
 * object. SizeOf and ColorOf derive the current look from a particle's age and leave its stored
 * values alone.
 */
#include "engine/Particles.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Scene.h"

namespace eng {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.f;
}

void ParticleBurst::Start() {
    if (playOnStart) Play();
}

void ParticleBurst::Play() {
    played_ = true;
    const Vec2 origin = gameObject()->position().xy();
    const float scale = std::fabs(gameObject()->lossyScale().x);
    // A negative count must become 0 before the cast, or it would turn into a huge reservation.
    particles_.reserve(particles_.size() + static_cast<size_t>(std::max(count, 0)));
    RandomStream& random = Random::Effects();
    for (int i = 0; i < count; ++i) {
        Particle p;
        Vec2 offset;
        if (radius > 0.f) {
            // Uniform over the disc.
            const float a = random.Range(0.f, 360.f) * kDegToRad;
            // The square root evens out the density: a draw of 0.25 lands at half the radius,
            // whose disc holds a quarter of the area.
            const float r = radius * std::sqrt(random.Value());
            offset = {std::cos(a) * r, std::sin(a) * r};
        }
        p.position = origin + offset;
        const float angle = (direction + random.Range(-spread * 0.5f, spread * 0.5f)) * kDegToRad;
        const float speed = random.Range(speedMin, speedMax);
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        // Kept above zero because SizeOf and ColorOf divide by it.
        p.lifetime = std::max(random.Range(lifetimeMin, lifetimeMax), 1e-4f);
        p.startSize = random.Range(startSizeMin, startSizeMax) * scale;
        p.rotation = random.Range(rotationMin, rotationMax);
        p.angularVelocity = random.Range(angularVelocityMin, angularVelocityMax);
        p.color = startColor;
        particles_.push_back(p);
    }
}

void ParticleBurst::Clear() { particles_.clear(); }

void ParticleBurst::Update() {
    const float dt = engine().time().deltaTime;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = p.velocity + gravity * dt;
        p.position = p.position + p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    // Without played_, a burst still waiting for Play would destroy its object on its first
    // update.
    if (played_ && particles_.empty() && destroyWhenDone) engine().scene().Destroy(gameObject());
}

float ParticleBurst::SizeOf(const Particle& p) const {
    if (endSize < 0.f) return p.startSize;
    const float t = Clamp01(p.age / p.lifetime);
    // Uses the object's scale now, whereas startSize took the scale at emission.
    const float end = endSize * std::fabs(gameObject()->lossyScale().x);
    return Lerp(p.startSize, end, t);
}

Color ParticleBurst::ColorOf(const Particle& p) const {
    Color c = p.color;
    if (fadeOut) c.a *= 1.f - Clamp01(p.age / p.lifetime);
    return c;
}

void ParticleBurst::SetStartColorInChildren(GameObject& root, Color color) {
    std::vector<ParticleBurst*> bursts;
    root.GetComponentsInChildren(bursts, true);
    // Affects later Play calls only, since particles copy startColor when emitted.
    for (ParticleBurst* b : bursts) b->startColor = color;
}

}  // namespace eng

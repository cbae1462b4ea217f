// A game-services platform for tests: records every request and answers sign-ins as told.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "services/IGameServicesPlatform.h"

namespace tenfold::testing {

// Completions run inside the call that takes them, so a test needs no waiting. The records only
// grow; a test that repeats a scenario clears them itself.
class RecordingGameServicesPlatform : public IGameServicesPlatform {
public:
    bool signedIn = false;
    bool signInSucceeds = true;
    // Concerns ReportProgress alone, which then throws before it records anything.
    bool throwOnReport = false;
    int signInAttempts = 0;
    std::vector<std::string> progress;  // achievement ids reported
    std::vector<double> progressValues;
    std::vector<int64_t> scores;
    // Activation shares this list with the screens, which keeps their order.
    std::vector<std::string> screens;

    void Activate() override { screens.push_back("activate"); }
    void Authenticate(Done done) override {
        ++signInAttempts;
        // Set before the completion runs, since that may ask IsAuthenticated or send a held-back
        // request. A refused sign-in also leaves the player signed out.
        signedIn = signInSucceeds;
        if (done) done(signInSucceeds);
    }
    bool IsAuthenticated() const override { return signedIn; }
    std::string DisplayName() const override { return "Tester"; }
    void ReportScore(const std::string&, int64_t score, Done done) override {
        scores.push_back(score);
        // The score is recorded even when signed out; only the answer tells the difference.
        if (done) done(signedIn);
    }
    void ReportProgress(const std::string& id, double value, Done done) override {
        if (throwOnReport) throw std::runtime_error("platform not ready");
        progress.push_back(id);
        progressValues.push_back(value);
        if (done) done(signedIn);
    }
    void ShowLeaderboardUI(const std::string& id) override { screens.push_back("leaderboard " + id); }
    void ShowAchievementsUI() override { screens.push_back("achievements"); }
};

}  // namespace tenfold::testing

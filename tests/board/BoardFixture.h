// An engine with one initialised board, and helpers to fill it, shared by the board and the
// pieces tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/Board.h"
#include "board/BoardCell.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "features/BlockSpecialFeature.h"
#include "core/ScreenUtil.h"

namespace tenfold::testing {

// Collects the log lines written while it lives.
class LogCapture {
public:
    LogCapture() {
        eng::log::SetQuiet(true);
        eng::log::SetSink([this](eng::LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    ~LogCapture() {
        eng::log::SetSink(nullptr);
        eng::log::SetQuiet(false);
    }
    bool Contains(const std::string& text) const {
        for (const auto& l : lines) {
            if (l.find(text) != std::string::npos) return true;
        }
        return false;
    }
    int Count(const std::string& text) const {
        int n = 0;
        for (const auto& l : lines) n += l == text ? 1 : 0;
        return n;
    }
    std::vector<std::string> lines;
};

class BoardFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ScreenUtil::ResetShared();
        boardObject = engine.scene().CreateObject("Board");
        board = boardObject->AddComponent<Board>();
        BlockSpecialFeature::AttachTo(*board);  // as the game's board is built
        board->Init();
    }

    BoardCell* Cell(int x, int y) const { return board->FindCell(y, x); }
    void Fill(int x, int y, int group = 1) const { Cell(x, y)->Put(group); }
    void FillRow(int y, int except = -1) const {
        for (int x = 0; x < BOARD_SIZE; ++x) {
            if (x != except) Fill(x, y);
        }
    }
    void FillCol(int x, int except = -1) const {
        for (int y = 0; y < BOARD_SIZE; ++y) {
            if (y != except) Fill(x, y);
        }
    }
    // Fills every cell where `pattern` has '#': ten strings of ten characters, row 0 first.
    void FillPicture(const std::vector<std::string>& rows) const {
        for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
            for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) {
                if (rows[y][x] == '#') Fill(x, y);
            }
        }
    }

    eng::Engine engine;
    eng::GameObject* boardObject = nullptr;
    Board* board = nullptr;
};

}  // namespace tenfold::testing

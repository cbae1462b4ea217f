// A board, an input router, a spare slot and pieces made from a small known table.
#pragma once

#include <memory>
#include <string>

#include "board/Block.h"
#include "board/BoardFixture.h"
#include "content/GameResLoader.h"
#include "data/User.h"
#include "pieces/BlockPattern.h"
#include "pieces/BlockSet.h"
#include "pieces/BlockSetSpareController.h"
#include "pieces/GameInput.h"

namespace tenfold::testing {

// In a shape 2 is the pivot, 1 a block and 0 empty. The navi codes walk from the pivot: 1 right, 2
// down, 3 left, 4 up, and -1 ends the walk. For l4 the pivot is row 2, column 1, and 3, 4, 4 goes
// left once and then up twice. The walk of c3 steps back over its pivot to reach the block below.
inline const char* kPieceTable = R"({"patterns":[
 {"id":"1","level":1,"shape":[[2]],"navi":[-1],"rotate":[0,0,0,0],"group":1},
 {"id":"i2","level":1,"shape":[[2,0],[1,0]],"navi":[2,-1],"rotate":[0,1,0,1],"group":2},
 {"id":"i3","level":1,"shape":[[0,2,0],[0,1,0],[0,1,0]],"navi":[2,2,-1],"rotate":[0,1,0,1],"group":3},
 {"id":"v3","level":1,"shape":[[2,0],[1,1]],"navi":[2,1,-1],"rotate":[0,1,1,1],"group":4},
 {"id":"o4","level":1,"shape":[[2,1],[1,1]],"navi":[1,2,3,-1],"rotate":[0,1,1,1],"group":6},
 {"id":"l4","level":1,"shape":[[1,0,0],[1,0,0],[1,2,0]],"navi":[3,4,4,-1],"rotate":[0,1,1,1],"group":7},
 {"id":"i4","level":1,"shape":[[0,2,0,0],[0,1,0,0],[0,1,0,0],[0,1,0,0]],"navi":[2,2,2,-1],"rotate":[0,1,0,1],"group":5},
 {"id":"c3","level":1,"shape":[[2,1,0],[1,0,0],[0,0,0]],"navi":[1,3,2,-1],"rotate":[0,1,1,1],"group":8},
 {"id":"i5","level":2,"shape":[[0,0,2,0,0],[0,0,1,0,0],[0,0,1,0,0],[0,0,1,0,0],[0,0,1,0,0]],"navi":[2,2,2,2,-1],"rotate":[0,1,0,1],"group":4},
 {"id":"o9","level":1,"shape":[[2,1,1],[1,1,1],[1,1,1]],"navi":[1,1,2,3,3,2,1,1,-1],"rotate":[0,0,0,0],"group":1}]})";

class PieceFixture : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        // Both arguments get the same text, so a pattern is the same whichever of the two is used.
        table = std::make_unique<BlockPattern>(kPieceTable, kPieceTable);
        // The highest record level in the table is 2, so level 5 is past all of them.
        table->ChangeLevel(5);
        user = std::make_unique<User>(engine.prefs());
        input = engine.scene().CreateObject("GameInput")->AddComponent<GameInput>();
        eng::GameObject* slotObject = engine.scene().CreateObject("Spare");
        slotObject->SetLocalPosition({2.f, -4.f, 0.f});
        spare = slotObject->AddComponent<BlockSetSpareController>();
        spare->user = user.get();
        // A static member shared by all pieces, so it keeps its value from test to test and is set
        // again here.
        BlockSet::scaleUpSize = 0.f;
    }

    PatternPtr P(const std::string& id) const { return table->FindPattern(id); }

    // A piece at rest at `pos`, as the generator deals it.
    BlockSet* MakePiece(const std::string& id, eng::Vec3 pos = {0.f, -4.f, -1.f}) {
        eng::GameObject* go = engine.scene().CreateObject("piece_" + id);
        auto* piece = go->AddComponent<BlockSet>();
        piece->SetBlock();
        piece->SetPattern(P(id));
        // The position is set before Init and the first frame; the tests expect a cancelled piece
        // back at exactly this spot.
        go->SetPosition(pos);
        piece->Init();
        engine.Step(1.f / 60);  // the piece starts
        return piece;
    }

    // The pivot block's sensor enters or leaves a cell.
    static void Enter(BlockSet* piece, BoardCell* cell) { piece->pivotBlock->ReportContact(cell, true); }
    static void Leave(BlockSet* piece, BoardCell* cell) { piece->pivotBlock->ReportContact(cell, false); }

    std::unique_ptr<BlockPattern> table;
    std::unique_ptr<User> user;
    // Both components live on scene objects; the fixture just points to them.
    GameInput* input = nullptr;
    BlockSetSpareController* spare = nullptr;
};

}  // namespace tenfold::testing

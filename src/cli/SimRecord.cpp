/*
 * Converts a game's record to a JSON object and back through one shared set of key strings: a key
 * only the writer has is silently dropped on reading, and one only the reader has makes it throw.
 */
#include "cli/SimRecord.h"

namespace tenfold::cli {

nlohmann::json ToJson(const SimRecord& r) {
    // Every inner pair leads with a string, which is what makes the library build an object here
    // instead of an array.
    return {{"index", r.index},
            {"seed", r.seed},
            {"score", r.score},
            {"puts", r.puts},
            {"linesPerPut", r.linesPerPut},
            {"linesCleared", r.linesCleared},
            {"difficultyLevel", r.difficultyLevel},
            {"playerLevel", r.playerLevel},
            {"trays", r.trays},
            {"forcedRotateTrays", r.forcedRotateTrays},
            {"rotatedPuts", r.rotatedPuts},
            {"spareMoves", r.spareMoves},
            {"continuesUsed", r.continuesUsed},
            {"sizesDealt", r.sizesDealt},
            {"gameSeconds", r.gameSeconds},
            {"frames", r.frames},
            {"endedWithFit", r.endedWithFit},
            {"stalled", r.stalled}};
}

SimRecord SimRecordFromJson(const nlohmann::json& j) {
    SimRecord r;
    j.at("index").get_to(r.index);
    j.at("seed").get_to(r.seed);
    j.at("score").get_to(r.score);
    j.at("puts").get_to(r.puts);
    // Reads exactly LINE_BUCKETS entries: a shorter array throws, and extra entries are ignored.
    j.at("linesPerPut").get_to(r.linesPerPut);
    j.at("linesCleared").get_to(r.linesCleared);
    j.at("difficultyLevel").get_to(r.difficultyLevel);
    j.at("playerLevel").get_to(r.playerLevel);
    j.at("trays").get_to(r.trays);
    j.at("forcedRotateTrays").get_to(r.forcedRotateTrays);
    j.at("rotatedPuts").get_to(r.rotatedPuts);
    j.at("spareMoves").get_to(r.spareMoves);
    j.at("continuesUsed").get_to(r.continuesUsed);
    // Rows are levels and columns sizes, so a three-block piece dealt at level 2 was counted at
    // [1][2].
    j.at("sizesDealt").get_to(r.sizesDealt);
    j.at("gameSeconds").get_to(r.gameSeconds);
    j.at("frames").get_to(r.frames);
    j.at("endedWithFit").get_to(r.endedWithFit);
    j.at("stalled").get_to(r.stalled);
    return r;
}

}  // namespace tenfold::cli

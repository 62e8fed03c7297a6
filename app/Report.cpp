/*
 * Builds the JSON summary of a run and writes it to a file; a failed write is logged and returned
 * as false.
 */
#include "app/Report.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace tether::app {

nlohmann::json MakeReport(Engine& engine, const nlohmann::json& extra) {
    // The default extra is null, not an object, so it starts an empty one. Fields set below
    // replace any of the same name.
    nlohmann::json r = extra.is_object() ? extra : nlohmann::json::object();
    r["frames"] = engine.time().frameCount;
    char hash[32];
    std::snprintf(hash, sizeof hash, "%016llx",
                  static_cast<unsigned long long>(engine.scene().StateHash()));
    // Kept as 16 hex digits of text, because many JSON readers would round a 64-bit number.
    r["sceneHash"] = hash;
    r["objects"] = engine.scene().ObjectCount();
    return r;
}

bool WriteReport(const std::string& path, const nlohmann::json& report) {
    std::ofstream out(path);
    if (!out) {
        Log::Error("cannot write report to ", path);
        return false;
    }
    out << report.dump(2) << "\n";
    out.close();  // a full disk shows only once the buffered text is written out
    if (!out) {
        Log::Error("cannot write report to ", path, ": ", std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace tether::app

#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/services/AnalyticsSdk.h"

namespace engine {

// The analytics back end of a desktop or a test run: each design event goes, with its time, as
// one JSON line to analytics.jsonl in the data folder, and into a capture that tests read. With
// no folder (a throwaway test run) only the capture is kept. Main thread only.
class JsonLinesAnalytics : public AnalyticsSdk {
  public:
    struct Event {
        std::string id;
        std::string time;  // UTC, "2026-12-23T10:00:00Z"
    };

    explicit JsonLinesAnalytics(std::filesystem::path dataDir = {});

    void initialize() override;
    void sendDesignEvent(const std::string& eventId) override;

    const std::vector<Event>& events() const { return events_; }
    int initializeCount() const { return initializeCount_; }
    const std::filesystem::path& file() const { return file_; }

  private:
    void append(const Event& event);

    std::filesystem::path file_;
    std::ofstream out_;
    bool fileFailed_ = false;
    std::vector<Event> events_;
    int initializeCount_ = 0;
};

}  // namespace engine

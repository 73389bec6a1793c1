/*
 * Checks the application service: which addresses it agrees to open, how the platform setting
 * decides isMobile(), and how a quit request reaches the engine. Its state is static, so the
 * fixture resets it before and after each test. Refusals are checked through the log, which the
 * fixture clears first.
 */
#include "engine/services/Application.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/Engine.h"

namespace {

// Matches a part of a line, so callers need not know the prefix or the rest of the message.
bool logMentions(const std::string& part) {
    for (const auto& line : engine::Log::lines()) {
        if (line.text.find(part) != std::string::npos)
            return true;
    }
    return false;
}

using engine::Application;

class ApplicationTest : public ::testing::Test {
  protected:
    ApplicationTest() {
        Application::setHeadless(true);
        Application::resetForNewRun();
        engine::Log::setEcho(false);
        engine::Log::clear();
    }
    ~ApplicationTest() override {
        Application::resetForNewRun();
        engine::Log::setEcho(true);
    }
};

TEST_F(ApplicationTest, OnlyHttpsAddressesAreOpenedAndEveryRefusalIsLogged) {
    // Beyond the scheme, the host and path matter too: an empty host, a user part, a label with
    // hyphens at its ends, an empty label, a raw space and a percent sign without two hex digits
    // are all refused. A port, %20 and a fragment are accepted.
    const std::pair<const char*, bool> cases[] = {
        {"https://play.example.com/store/apps/details?id=park", true},
        {"http://play.example.com/store", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"HTTPS//missing-colon", false},
        {"", false},
        {"https:/../../../etc/passwd", false},
        {"https://", false},
        {"https://user@evil.example.com/", false},
        {"https://play.example.com:8443/a%20b#top", true},
        {"https://play.example.com/a b", false},
        {"https://play.example.com/a%zz", false},
        {"https://-bad-.example.com/", false},
        {"https://play..example.com/", false},
    };
    for (auto [url, opened] : cases) {
        SCOPED_TRACE(url);
        // The list of opened addresses grows during the loop, so each case is measured against its
        // own starting size.
        const std::size_t before = Application::openedUrls().size();
        EXPECT_EQ(Application::openUrl(url), opened);
        EXPECT_EQ(Application::openedUrls().size(), before + (opened ? 1 : 0));
        EXPECT_EQ(logMentions(std::string("refused to open \"") + url + "\""), !opened);
    }
}

TEST_F(ApplicationTest, ADesktopIsNoPhoneUntilASettingSaysSo) {
    EXPECT_EQ(Application::platform(), engine::PlatformKind::Other);
    EXPECT_FALSE(Application::isMobile());
    Application::setPlatform(engine::PlatformKind::Android);
    EXPECT_TRUE(Application::isMobile());
    // The reset has to drop the platform choice as well, or one run's setting would carry over
    // into the next.
    Application::resetForNewRun();
    EXPECT_FALSE(Application::isMobile());
}

TEST_F(ApplicationTest, QuitTakesEffectThroughTheEngine) {
    engine::Engine engine;
    EXPECT_FALSE(engine.quitRequested());
    // A static call made after the engine was built; the engine must pick it up without being
    // handed anything.
    Application::quit();
    EXPECT_TRUE(engine.quitRequested());
}

}  // namespace

/*
 * Builds a full-screen video advert as a small tree of interface objects and runs it from
 * preparation to its end. Create starts preparing the video; Update waits until it is ready, calls
 * BeginPlaying, then watches for a skip. The end of the video, a skip and a preparation timeout
 * all meet in End, which lets only the first of them through. Outcomes leave through the report
 * callback, and the receiver of the final one may destroy this object.
 */
#include "platform/ads/HouseAdvert.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/video/VideoPlayer.h"

namespace orbrace {

namespace {
constexpr const char* SKIP_TEXT = "Skip";
constexpr float SKIP_FONT_SIZE = 48.0f;          // canvas units
constexpr glm::vec2 SKIP_MARGIN{-60.0f, 50.0f};  // from the bottom-right corner
constexpr int JOYSTICK_BUTTONS = 20;

// Anchors on opposite corners with no extra size make the rectangle cover its parent at any
// resolution.
RectTransform& FullScreen(GameObject& object) {
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    return rect;
}
}  // namespace

HouseAdvert& HouseAdvert::Create(const std::string& video, std::function<void(Outcome)> report) {
    Scene& scene = Engine::Current().Scenes().PersistentScene();
    GameObject& root = scene.CreateObject("House Advert");
    root.AddComponent<Canvas>().SetSortOrder(SORT_ORDER);

    GameObject& backdrop = scene.CreateObject("Backdrop", &root.GetTransform());
    FullScreen(backdrop);
    auto& black = backdrop.AddComponent<Image>();
    black.SetColor({0.0f, 0.0f, 0.0f, 1.0f});
    black.SetRaycastTarget(true);  // no press reaches the game beneath

    GameObject& pictureObject = scene.CreateObject("Picture", &root.GetTransform());
    pictureObject.AddComponent<RectTransform>();
    auto& picture = pictureObject.AddComponent<Image>();
    picture.SetRaycastTarget(false);
    pictureObject.SetActive(false);  // until the first frame of the video is there

    GameObject& skip = scene.CreateObject("Skip", &root.GetTransform());
    auto& skipRect = skip.AddComponent<RectTransform>();
    skipRect.SetAnchorMin({1.0f, 0.0f});
    skipRect.SetAnchorMax({1.0f, 0.0f});
    skipRect.SetPivot({1.0f, 0.0f});
    skipRect.SetSizeDelta({240.0f, 60.0f});
    skipRect.SetAnchoredPosition(SKIP_MARGIN);
    auto& skipText = skip.AddComponent<Text>();
    skipText.SetText(SKIP_TEXT);
    skipText.SetFontSize(SKIP_FONT_SIZE);
    skipText.SetAlignment(TextAlignment::BottomRight);
    skipText.SetColor(glm::vec4(1.0f));
    skip.SetActive(false);

    // The player and the advert sit on the canvas object, because FitPicture looks for the Canvas
    // on its own object.
    auto& player = root.AddComponent<VideoPlayer>();
    player.SetUrl(video);
    player.Prepare();

    auto& advert = root.AddComponent<HouseAdvert>();
    advert.player_ = player;
    advert.picture_ = picture;
    advert.skipHint_ = Ref<GameObject>(skip);
    advert.report_ = std::move(report);
    // The callback holds a Ref and tests it, so a video end that arrives after the advert is gone
    // does nothing.
    player.loopPointReached = [ref = Ref<HouseAdvert>(advert)](VideoPlayer&) {
        if (ref) {
            ref->End(Outcome::Completed);
        }
    };
    return advert;
}

void HouseAdvert::Update() {
    if (ended_ || !player_) {
        return;
    }
    const double delta = Time::unscaledDeltaTime();
    if (!playing_) {
        // Readiness is tested before the time is added, so a video that becomes ready on the last
        // frame still plays. Otherwise, with 4.99 seconds waited, a frame of 0.02 makes 5.01 and
        // the show fails without Started being reported.
        if (player_->IsPrepared()) {
            BeginPlaying();
        } else if ((waitedSeconds_ += delta) >= PREPARE_TIMEOUT_SECONDS) {
            End(Outcome::FailedToPlay);
        }
        return;
    }
    playedSeconds_ += delta;
    // Repeated while playing so that the picture follows a change of the canvas size.
    FitPicture();
    if (CanSkip()) {
        if (skipHint_ && !skipHint_->ActiveSelf()) {
            skipHint_->SetActive(true);
        }
        if (SkipPressed()) {
            End(Outcome::Skipped);
        }
    }
}

bool HouseAdvert::SkipPressed() {
    if (Input::GetMouseButtonDown(0) || Input::GetKeyDown(KeyCode::Escape)) {
        return true;
    }
    for (int b = 0; b < JOYSTICK_BUTTONS; ++b) {
        // Relies on the joystick key codes being consecutive: b runs from 0 to 19 and is added to
        // the code of button 0.
        const auto key = static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + b);
        if (Input::GetKeyDown(key)) {
            return true;
        }
    }
    return false;
}

void HouseAdvert::BeginPlaying() {
    playing_ = true;
    if (picture_) {
        picture_->SetSprite(player_->TargetTexture());
        picture_->GetGameObject().SetActive(true);
    }
    FitPicture();
    player_->Play();
    // Called in place, not moved out as in End, because the final outcome still needs the
    // function.
    if (report_) {
        report_(Outcome::Started);
    }
}

void HouseAdvert::FitPicture() {
    if (!picture_ || player_->Width() <= 0 || player_->Height() <= 0) {
        return;
    }
    const Canvas* canvas = GetComponent<Canvas>();
    RectTransform* rect = picture_->GetRectTransform();
    if (canvas == nullptr || rect == nullptr) {
        return;
    }
    // As large as the screen allows, keeping the video's shape (black bars on the sides).
    const glm::vec2 screen = canvas->Size();
    const float aspect =
        static_cast<float>(player_->Width()) / static_cast<float>(player_->Height());
    // The tighter limit wins. On a 1600 by 1200 canvas the height would allow a 16:9 video about
    // 2133 wide, so 1600 is taken and the height becomes 900; on 2400 by 1080 the result is 1920
    // by 1080.
    const float width = std::min(screen.x, screen.y * aspect);
    rect->SetSize({width, width / aspect});
}

void HouseAdvert::End(Outcome outcome) {
    if (ended_) {
        return;
    }
    // Set before Stop and the report, so that a call back into End from either returns at once.
    ended_ = true;
    if (player_) {
        player_->Stop();
    }
    if (report_) {
        // The receiver may destroy this advert, and report_ with it. Moving the function into a
        // local keeps it alive while it runs; no member may be touched after the call.
        auto report = std::move(report_);
        report_ = nullptr;
        report(outcome);
    }
}

}  // namespace orbrace

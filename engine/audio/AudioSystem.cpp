/*
 * Mirrors the voices that sources hold onto an audio back end. beginFrame() advances the enabled
 * sources by real time, and endFrame() compares each source's voices with the list of what was
 * last sent, passing on just the differences. Voices are matched by serial within their source.
 * Sources and listeners are held by Ref, so a destroyed one reads as null and is dropped at the
 * next sync, after its voices are stopped.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Log.h"

namespace engine {

AudioSystem::AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend)
    : engine_(engine), backend_(std::move(backend)) {}

AudioSystem::~AudioSystem() {
    // Runs before the members are destroyed, so the back end is still there to take the stops.
    for (auto& t : sources_)
        stopAll(t);
}

void AudioSystem::track(AudioSource& source) {
    // One entry per source: a second one would start each of its voices twice.
    for (const auto& t : sources_) {
        if (t.source.get() == &source)
            return;
    }
    sources_.push_back(Tracked{Ref<AudioSource>(&source), {}});
}

void AudioSystem::track(AudioListener& listener) {
    for (const auto& l : listeners_) {
        if (l.get() == &listener)
            return;
    }
    listeners_.emplace_back(&listener);
}

bool AudioSystem::listening() const {
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [](const Ref<AudioListener>& l) { return l && l->isActiveAndEnabled(); });
}

bool AudioSystem::heard(const AudioSource& source) const {
    return source.isPlaying() && gainOf(source, 1.f, listening()) > 0.f;
}

float AudioSystem::gainOf(const AudioSource& source, float volumeScale, bool listening) const {
    if (!listening || source.mute || !source.isActiveAndEnabled())
        return 0.f;
    // The source's volume scales the voice's own, and neither can amplify: volume 0.5 with scale
    // 0.5 gives 0.25, while scale 2 counts as 1 and gives 0.5.
    return std::clamp(source.volume, 0.f, 1.f) * std::min(volumeScale, 1.f);
}

void AudioSystem::beginFrame() {
    // Sound runs on real time: a frozen game still finishes its jingle.
    const double seconds = engine_.time().unscaledDeltaTime();
    for (auto& t : sources_) {
        AudioSource* source = t.source.get();
        // Disabled sources are not advanced, which is what holds their place. Muted ones are, so
        // they play on unheard.
        if (source && source->isActiveAndEnabled())
            source->advance(seconds);
    }
}

void AudioSystem::endFrame() {
    sync();
}

void AudioSystem::sync() {
    // Worked out once so that all sources in this pass agree on whether anyone listens.
    const bool ears = listening();
    for (auto& t : sources_)
        syncSource(t, ears);
    // Destroyed sources have had their voices stopped above.
    std::erase_if(sources_, [](const Tracked& t) { return !t.source; });
    std::erase_if(listeners_, [](const Ref<AudioListener>& l) { return !l; });
}

void AudioSystem::stopAll(Tracked& tracked) {
    for (const Sent& s : tracked.sent) {
        // Voice 0 marks a start the back end refused, so there is nothing to stop.
        if (s.voice)
            backend_->stop(s.voice);
    }
    tracked.sent.clear();
}

void AudioSystem::syncSource(Tracked& tracked, bool listening) {
    // The sent list outlives the source, which is how the sounds of a destroyed source can still
    // be stopped.
    AudioSource* source = tracked.source.get();
    if (!source)
        return stopAll(tracked);
    // A source that has just gone quiet still has entries in the sent list and must go on to have
    // them stopped.
    if (!source->isPlaying() && tracked.sent.empty())
        return;

    struct Wanted {
        const AudioSource::Voice* voice;
        bool loop;
    };
    // These point into the source's own voices, so the source must not be changed until this pass
    // is over.
    std::vector<Wanted> wanted;
    if (source->clipVoice())
        wanted.push_back({&*source->clipVoice(), source->loop});
    for (const auto& shot : source->oneShotVoices())
        wanted.push_back({&shot, false});

    auto isWanted = [&](const Sent& s) {
        return std::any_of(wanted.begin(), wanted.end(), [&](const Wanted& w) {
            return w.voice->serial == s.serial && w.loop == s.loop;
        });
    };
    // A voice whose loop flag changed is started again where it is, since a device cannot
    // change that of a sound already under way.
    std::erase_if(tracked.sent, [&](const Sent& s) {
        // Voices that ended, were stopped or were replaced by a new play() have no matching serial
        // left and are stopped here.
        if (isWanted(s))
            return false;
        if (s.voice)
            backend_->stop(s.voice);
        return true;
    });
    for (const Wanted& w : wanted) {
        auto sent = std::find_if(tracked.sent.begin(), tracked.sent.end(),
                                 [&](const Sent& s) { return s.serial == w.voice->serial; });
        // A held source is silent too, so a voice that starts held makes no sound at all.
        const float gain = gainOf(*source, w.voice->volumeScale, listening);
        const bool paused = !source->isActiveAndEnabled();
        // Not sent yet, or just removed above for its loop flag; either way it starts at the
        // voice's current position, not at zero.
        if (sent == tracked.sent.end()) {
            Sent s;
            s.serial = w.voice->serial;
            s.loop = w.loop;
            s.gain = gain;
            s.voice = backend_->start(w.voice->clip, w.voice->position, w.loop, gain);
            // Kept even when the start failed and the voice is 0, so the same voice is not tried
            // again every frame.
            tracked.sent.push_back(s);
            sent = tracked.sent.end() - 1;
        }
        if (!sent->voice)
            continue;
        if (gain != sent->gain)
            backend_->setGain(sent->voice, gain);
        // A new entry counts as unpaused, so a voice started on a disabled source is paused right
        // here.
        if (paused != sent->paused)
            backend_->setPaused(sent->voice, paused);
        sent->gain = gain;
        sent->paused = paused;
    }
}

// Every run ends up with a back end, so callers need no separate path for silence.
AudioSystem& installAudio(Engine& engine, bool headless) {
    if (AudioSystem* installed = engine.service<AudioSystem>())
        return *installed;
    SoundSynth::registerLoader(engine.assets());
    std::unique_ptr<AudioBackend> backend;
    if (!headless) {
        std::string error;
        backend = SdlMixerBackend::open(error);
        if (!backend)
            Log::warning("audio: no sound device (" + error + "); playing silently");
    }
    if (!backend)
        backend = std::make_unique<NullAudioBackend>();
    // The engine's service entry is set before addSystem() receives a bare pointer to the same
    // object.
    auto system = std::make_shared<AudioSystem>(engine, std::move(backend));
    engine.setService<AudioSystem>(system);
    engine.addSystem(system.get());
    // Whatever woke before sound was set up is heard from now on too.
    for (AudioSource* s : engine.scenes().findAll<AudioSource>(true))
        system->track(*s);
    for (AudioListener* l : engine.scenes().findAll<AudioListener>(true))
        system->track(*l);
    return *system;
}

}  // namespace engine

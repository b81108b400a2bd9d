// SDL_image, SDL_ttf and SDL_mixer, called through tables of the functions the game uses.
//
// A Linux distribution builds these three with every codec, image format and font shaper it
// carries: linked to the game, they bring some thirty libraries more, whose binding at start-up
// holds the window's first frame back by more than the rest of the start-up takes. There they
// are not linked but loaded while the window opens, on a thread of their own
// (`sdl_libraries_ahead`), and each table waits for its library the first time it is asked
// for. Everywhere else they are linked as usual and each table holds the functions themselves.
#pragma once

#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <string>
#include <thread>

namespace blokkelo {

// Each table's entries: the name the game calls it by, and SDL's function.
#define BLOKKELO_SDL_IMAGE_CALLS(X)        \
    X(init, IMG_Init)                      \
    X(quit, IMG_Quit)                      \
    X(is_svg, IMG_isSVG)                   \
    X(load_sized_svg, IMG_LoadSizedSVG_RW) \
    X(save_png, IMG_SavePNG_RW)

#define BLOKKELO_SDL_TTF_CALLS(X)                  \
    X(init, TTF_Init)                              \
    X(quit, TTF_Quit)                              \
    X(open_font, TTF_OpenFont)                     \
    X(close_font, TTF_CloseFont)                   \
    X(set_font_size, TTF_SetFontSize)              \
    X(size_utf8, TTF_SizeUTF8)                     \
    X(render_utf8_blended, TTF_RenderUTF8_Blended) \
    X(font_line_skip, TTF_FontLineSkip)

#define BLOKKELO_SDL_MIXER_CALLS(X)             \
    X(init, Mix_Init)                           \
    X(quit, Mix_Quit)                           \
    X(open_audio, Mix_OpenAudio)                \
    X(close_audio, Mix_CloseAudio)              \
    X(load_music, Mix_LoadMUS)                  \
    X(free_music, Mix_FreeMusic)                \
    X(play_music, Mix_PlayMusic)                \
    X(halt_music, Mix_HaltMusic)                \
    X(pause_music, Mix_PauseMusic)              \
    X(resume_music, Mix_ResumeMusic)            \
    X(paused_music, Mix_PausedMusic)            \
    X(playing_music, Mix_PlayingMusic)          \
    X(volume_music, Mix_VolumeMusic)            \
    X(load_wav_rw, Mix_LoadWAV_RW)              \
    X(free_chunk, Mix_FreeChunk)                \
    X(play_channel_timed, Mix_PlayChannelTimed) \
    X(halt_channel, Mix_HaltChannel)

#define BLOKKELO_SDL_CALL_ENTRY(name, function) decltype(&function) name = nullptr;

struct sdl_image_calls {
    BLOKKELO_SDL_IMAGE_CALLS(BLOKKELO_SDL_CALL_ENTRY)
};

struct sdl_ttf_calls {
    BLOKKELO_SDL_TTF_CALLS(BLOKKELO_SDL_CALL_ENTRY)
};

struct sdl_mixer_calls {
    BLOKKELO_SDL_MIXER_CALLS(BLOKKELO_SDL_CALL_ENTRY)
};

#undef BLOKKELO_SDL_CALL_ENTRY

// Each library's calls, once it is loaded: the caller waits while the thread loading them is at
// it, and loads the library itself when nothing has begun to. Null when the library cannot be
// loaded, with the reason in `why` when one is given; asked again, the answer is the same.
const sdl_image_calls* sdl_image(std::string* why = nullptr);
const sdl_ttf_calls* sdl_ttf(std::string* why = nullptr);
const sdl_mixer_calls* sdl_mixer(std::string* why = nullptr);

// Whether the sound library is loaded, or could not be: asking for it then does not wait. True
// too while nothing is loading it (asking for it then loads it).
bool sdl_mixer_ready();

// Loads the libraries on a thread of its own: the image library first (the first frame's
// picture waits for it), then the text library, and the sound library only once the first frame
// is on show (`first_frame_shown`), so that loading it does not slow the window's opening.
// Where the libraries are linked it does nothing. Gone, it has waited for the thread.
class sdl_libraries_ahead {
public:
    sdl_libraries_ahead();
    ~sdl_libraries_ahead();
    sdl_libraries_ahead(const sdl_libraries_ahead&) = delete;
    sdl_libraries_ahead& operator=(const sdl_libraries_ahead&) = delete;

    void first_frame_shown();

private:
    void tell(bool load_sound);
    std::thread loader_;
};

}  // namespace blokkelo

// "Weapons/ReloadAnimation.ini": how the support arm moves while a weapon is
// reloaded. Angles are degrees relative to the aim (0 along the barrel, 90
// straight down for a level aim): h turns the upper arm about the shoulder,
// p the forearm about the elbow, both 10 pixels long. The reload shows frames
// 1 to Count - 1 for 11 ticks each; the last frame is the rest pose it ends on.
#include <cstdio>

#include "gen.h"

struct TArmFrame {
    int h, p;
};

struct TReloadAnim {
    const char* Section;   // the weapon's folder
    const char* Note;
    std::vector<TArmFrame> Frames;
};

static const std::vector<TReloadAnim>& Anims(void)
{
    static const std::vector<TReloadAnim> anims = {
        // Rest under the pistol's grip, drop the empty clip, fetch one from the
        // belt behind the hip, push it home and slap it in.
        {"Pistol", "pistol: support hand cupping the grip", {{30, -30}, {50, 10}, {80, 70}, {100, 125}, {85, 75}, {55, 15}, {30, -30}}},
        // The rifles: hand on the fore-grip, down to the clip, pull it, reach
        // the pouch on the belt, bring the new clip up and seat it.
        {"Ak47", "rifle: support hand on the fore-grip", {{0, 0}, {20, 30}, {60, 95}, {90, 150}, {95, 155}, {65, 100}, {25, 35}, {0, 0}}},
        {"M4a1", "rifle: support hand on the fore-grip", {{0, 0}, {20, 30}, {60, 95}, {90, 150}, {95, 155}, {65, 100}, {25, 35}, {0, 0}}},
        // The grenade is never reloaded; a brief twitch of the free hand.
        {"HE", "grenade: free hand forward", {{45, -45}, {60, 0}, {45, -45}}},
        // The heavy gun's box: the hand goes down to the box twice and heaves
        // the new belt up.
        {"Knock", "heavy gun: support hand under the barrel", {{0, 0}, {25, 40}, {55, 90}, {80, 130}, {95, 160}, {95, 160}, {70, 110}, {35, 55}, {15, 20}, {0, 0}}},
    };
    return anims;
}

bool GenerateReload(const std::string& DataDir)
{
    std::string text =
        "; Reload animations of the support arm, one section per weapon folder.\n"
        "; Count frames; frame i sets the upper arm to aim + ih and the forearm to\n"
        "; aim + ip degrees. Frames 1 to Count-1 are shown for 11 ticks each.\n";
    for (const TReloadAnim& a : Anims()) {
        char line[64];
        text += "\n; " + std::string(a.Note) + "\n[" + a.Section + "]\n";
        std::snprintf(line, sizeof line, "Count=%d\n", (int)a.Frames.size());
        text += line;
        for (size_t i = 0; i < a.Frames.size(); i++) {
            std::snprintf(line, sizeof line, "%dh=%d\n%dp=%d\n", (int)i + 1, a.Frames[i].h, (int)i + 1, a.Frames[i].p);
            text += line;
        }
    }
    return WriteText(DataDir + "/Weapons/ReloadAnimation.ini", text);
}

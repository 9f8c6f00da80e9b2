#pragma once
// The previous save layout: a BMP picture followed by Shift-JIS text lines (club blocks,
// the management block, division blocks, the history line). The readers of the blocks are
// members of the model classes (Tplayer::oldplayerload, Tteam::oldteamload,
// Tleaguekanri::oldkanriload, Tleague::oldleagueload, Tleague::oldcardload), defined in
// Uold.cpp so that only the converter carries them. They pass the text on through two
// scratch files, each written through a temporary file and a rename (not flushed: they
// live for one file only).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Bitmap.h"

// The folder of the scratch files: data/tmp unless a run names a folder of its own, so
// that two runs at once never read each other's lines.
const std::string& oldscratchfolder();
void setoldscratchfolder(const std::string& folder);
// The old text lines not read yet: load.dat in the scratch folder.
std::string oldloadpath();
// The fixture lines of the division being read: card.txt in the scratch folder.
std::string oldcardpath();

struct Toldpicture {
    Bitmap bitmap;
    std::size_t length = 0;  // the text starts at this byte
};
// The picture at the start of an old file: "BM", the 40-byte info header or the 12-byte
// core header, uncompressed. It ends with its last pixel row, whatever the header's size
// fields say. Throws EGameError for anything else or when the data ends inside it.
Toldpicture oldpicture(std::string_view data);

// The emblem sheet of an old save: twenty 12 x 12 emblems, ten a row.
constexpr int emblemside = 12;
// Throws EGameError unless the sheet holds both rows (120 x 24 at least).
void checkoldsheet(const Bitmap& sheet);
// Club i's emblem: the square at ((i mod 10) x 12, (i div 10) x 12).
Bitmap oldemblemtile(const Bitmap& sheet, int i);

// Throws EGameError when a line left in load.dat after the last block (`where`) is a player
// line: a member that a club count one short left out.
void refuseleftplayers(const std::string& where);
// Throws EGameError with `why` when any line is left in load.dat.
void refuseleftlines(const std::string& why);

// An old save's history line holds the history file's lines joined by "/".
std::vector<std::string> oldhistorylines(std::string_view line);

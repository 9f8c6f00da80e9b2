#pragma once
// Root of the game's classes; table rows and string lists carry non-owning TObject pointers.
class TObject {
public:
    virtual ~TObject() = default;
};

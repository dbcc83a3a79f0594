/*
 * Answers font queries from face records handed over at construction, so a test decides exactly
 * what a catalogue reading through Platform::FontSource will see. Families, members and opening by
 * name all scan the same list in order, so the order of the records sets the order of the answers.
 */
#pragma once
// A fixed list of font faces standing in for the system's font list.

#include "platform/FontSource.h"

#include <QMap>

struct FakeFace {
    // The trailing defaults let a test write a face as a short brace list of family, PostScript
    // name and style, adding only the values it cares about.
    FakeFace(QString family, QString postScriptName, QString styleName, std::int64_t weight = 5,
             std::int64_t traits = 0, QString displayName = {}, std::optional<QString> file = {}, bool opens = true)
        : Family(std::move(family)), PostScriptName(std::move(postScriptName)), StyleName(std::move(styleName)),
          Weight(weight), Traits(traits), DisplayName(std::move(displayName)), File(std::move(file)), Opens(opens)
    {
    }
    QString Family;
    QString PostScriptName;
    QString StyleName;
    std::int64_t Weight = 5;
    std::int64_t Traits = 0;
    QString DisplayName; // empty: the face reports no display name
    std::optional<QString> File;
    bool Opens = true; // false: opening by PostScript name gives nothing
};

class FakeFontSource : public Platform::FontSource {
public:
    explicit FakeFontSource(QList<FakeFace> faces) : mFaces(std::move(faces)) {}

    std::optional<QStringList> AvailableFontFamilies() override
    {
        QStringList families;
        for (const FakeFace& face : mFaces) {
            // The comparison is exact, so "Times" and "times" come out as two families, in the
            // order first seen.
            if (!families.contains(face.Family)) {
                families.append(face.Family);
            }
        }
        return families;
    }

    std::optional<QList<Platform::FontMember>> AvailableMembersOfFontFamily(const QString& family) override
    {
        // An unknown family gives an empty list, not an unset optional.
        QList<Platform::FontMember> members;
        for (const FakeFace& face : mFaces) {
            if (face.Family == family) {
                members.append({face.PostScriptName, face.StyleName, face.Weight, face.Traits});
            }
        }
        return members;
    }

    std::shared_ptr<const Platform::FontFace> FontWithName(const QString& postScriptName) override
    {
        for (const FakeFace& face : mFaces) {
            // A face that does not open is still listed among its family's members; only this
            // lookup passes over it.
            if (face.PostScriptName == postScriptName && face.Opens) {
                return std::make_shared<const Platform::FontFace>(
                    Platform::FontFace{face.DisplayName, face.File, face.Family, face.StyleName});
            }
        }
        return nullptr;
    }

private:
    QList<FakeFace> mFaces;
};

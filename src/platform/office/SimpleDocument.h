#pragma once
// Plain word-processor documents written from text: one paragraph per list of runs, each run a
// span of its own formatting (every second run bold), so that a text split over runs is what the
// file holds. For document models shipped with an installation and for tests.
#include <QByteArray>
#include <QStringList>
#include <vector>

namespace zorva::office {

using Paragraphs = std::vector<QStringList>;

QByteArray simpleDocx(const Paragraphs& paragraphs);
QByteArray simpleOdt(const Paragraphs& paragraphs);

} // namespace zorva::office

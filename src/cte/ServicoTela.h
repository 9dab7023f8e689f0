#pragma once
// Screens of later subsystems that the CT-e screens open. The CT-e screen declares, next to the
// place that opens it, a small interface holding only what it uses of the other screen; the
// subsystem that builds that screen registers how to create it when the library loads. Until
// one is registered, asking for the screen tells the user that it is not part of this build.
//
//     ServicoTela<TelaEDoc>::Registra([](QWidget* dono) { return std::make_unique<EDocAdaptado>(dono); });
//     const auto tela = ServicoTela<TelaEDoc>::Cria(nullptr);
#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace zorva {

// Information "A tela "<caption>" não está disponível nesta versão.", then a silent abort.
[[noreturn]] void TelaNaoDisponivel(const QString& caption);

// Tela names its stand-in: static std::unique_ptr<Tela> Indisponivel(QWidget* dono).
template <class Tela>
class ServicoTela {
public:
    using Fabrica = std::function<std::unique_ptr<Tela>(QWidget* dono)>;

    // An empty factory puts the stand-in back.
    static void Registra(Fabrica fabrica) { fabrica_() = std::move(fabrica); }
    static bool Registrada() { return bool(fabrica_()); }

    // The registered screen, or the stand-in. Freeing the result releases the screen.
    static std::unique_ptr<Tela> Cria(QWidget* dono)
    {
        return fabrica_() ? fabrica_()(dono) : Tela::Indisponivel(dono);
    }

private:
    static Fabrica& fabrica_()
    {
        static Fabrica fabrica;
        return fabrica;
    }
};

} // namespace zorva

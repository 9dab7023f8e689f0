#pragma once
// What the dialogs of the manager screen ask of it: the documents selected on its pages, the
// CT-e issuer it works for, its log, and where the cancellation dialog hands back what the user
// chose. The dialogs sit below the screen and reach it only through this; the screen
// (TF_eDoc, F_eDoc) implements it and TelaGerenciadorAberta() returns it while it is open.
#include <QtCore/QString>

namespace zorva {

namespace db {
class Dataset;
class DataSource;
} // namespace db
namespace ui {
class TRichEdit;
} // namespace ui

class TelaGerenciador {
public:
    virtual ~TelaGerenciador() = default;

    // FEmitente_CTe: the issuer of the CT-es in view, 0 when the screen was opened without one.
    virtual double emitenteCTe() const = 0;
    // Whether the loading-list tab is shown (the NF-es come from a loading list).
    virtual bool abaRomaneioVisivel() const = 0;
    // Q_NFeSelecionada and Q_ParametrosVendas of the NF-e page (null before the page is built).
    virtual db::Dataset* notasSelecionadas() const = 0;
    virtual db::Dataset* parametrosVendas() const = 0;
    // The ticked documents of each page, opened.
    virtual db::Dataset* selecionarNFe() = 0;
    virtual db::Dataset* selecionarCTe() = 0;
    virtual db::Dataset* selecionarMDFe() = 0;
    // Q_Observacoes (the current document of the page in view) and its data source.
    virtual db::Dataset* observacoes() const = 0;
    virtual db::DataSource* fonteObservacoes() const = 0;
    // The log panel RichProgresso.
    virtual const ui::TRichEdit& progresso() const = 0;
    // The NF-e resolve of the given notes, writing to the log.
    virtual void resolverNFeFacade(db::Dataset& Q_Notas) = 0;
    // What the cancellation dialog leaves for the cancellation that opened it.
    virtual void dadosCancelamento(const QString& justificativa, const QString& motivo, int reimprime,
                                   int id_recepcao_produto, int sequencial_pedido_destino, bool cancelamento_nota) = 0;
};

// The manager screen open now, or null.
TelaGerenciador* TelaGerenciadorAberta();

} // namespace zorva

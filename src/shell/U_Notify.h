#pragma once
// The e-mail notification composer "Notificação". Screens that tell customers or suppliers
// about their documents hand it a list of entities, each with the tags to replace in the text;
// the user picks the sender, subject, message, recipients and attachments. Sending queues one
// row per recipient in ZORVA.NOTIFICACAO (attachments in ZORVA.NOTIFICACAO_ANEXO), not yet
// sent: a mail service outside the module delivers them.
//
//     TListaEntidades entidades;
//     auto entidade = std::make_unique<TEntidade>();
//     entidade->idEntidade = 42;
//     entidade->adicionarTag("<NUMERO_TITULO>", "123/1");
//     entidades.AddObject("42", std::move(entidade));
//     auto* notify = new TF_Notify(this);
//     notify->gerenciarNotificacoes(1, "ZORVA_FIN.TITULO_RECEBER", &entidades, empresa, true);
//     notify->ShowModal();
//     notify->Free();
#include "C_Form5.h"
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/db/MemDataset.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

#include <QVariant>
#include <memory>
#include <utility>
#include <vector>

namespace zorva {

// A list of texts, each with an object the list owns; texts are found without regard to case.
template <class T>
class TListaObjetos {
public:
    int Count() const { return int(items_.size()); }
    const QString& Strings(int i) const { return items_.at(size_t(i)).first; }
    T* Objects(int i) const { return items_.at(size_t(i)).second.get(); }
    // -1 when absent.
    int IndexOf(const QString& text) const
    {
        for (size_t i = 0; i < items_.size(); ++i) {
            if (items_[i].first.compare(text, Qt::CaseInsensitive) == 0)
                return int(i);
        }
        return -1;
    }
    void AddObject(const QString& text, std::unique_ptr<T> object)
    {
        items_.emplace_back(text, std::move(object));
    }
    void Delete(int i) { items_.erase(items_.begin() + i); }
    void Clear() { items_.clear(); }

private:
    std::vector<std::pair<QString, std::unique_ptr<T>>> items_;
};

class TTag {
public:
    QVariant variavel; // the text to find
    QVariant valor;    // what replaces it
};
using TListaTags = TListaObjetos<TTag>;

class TEntidade {
public:
    QVariant idEntidade;
    TListaTags ListaTags;

    // Appends the tag under its `variavel` text. The result carries no information.
    bool adicionarTag(std::unique_ptr<TTag> tag);
    bool adicionarTag(const QVariant& variavel, const QVariant& valor);
};
using TListaEntidades = TListaObjetos<TEntidade>;

class TAnexo {
public:
    QVariant nomeArquivo;    // without folder
    QVariant caminhoArquivo; // full path
    QVariant tamanhoArquivo; // formatted size
    QVariant idEntidade;     // 0: for every recipient
};
using TListaAnexos = TListaObjetos<TAnexo>;

class TNotificacoes {
public:
    TNotificacoes();

    QVariant chave;
    QVariant tabela;
    QVariant remetente;
    QVariant destinatario;
    QVariant assunto;
    QVariant mensagem;
    QVariant nome;
    QVariant codigoEmpresa;
    QVariant idProcesso;
    TListaAnexos ListaAnexos;
    // The recipient entity with its tags. It starts as an empty entity of the notification's
    // own; pointing it at one of the caller's entities borrows that entity, which the caller
    // keeps and frees.
    TEntidade* Entidade;

private:
    std::unique_ptr<TEntidade> entidadePropria_;
};
using TListaNotificacoes = TListaObjetos<TNotificacoes>;

class TF_Notify : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_Notify(QWidget* owner = nullptr);

    void gerenciarNotificacoes(double idTipoProcesso, const QString& tabela, TListaEntidades* ListaEntidade,
                               double vCodigoEmpresa, bool vExibiListaAnexos);
    // A copy of the attachment, bound to the entity (0: every recipient). False, after a warning,
    // when a file of that name is already attached.
    bool adicionarAnexo(const TAnexo& anexo, double idEntidade);
    void removerAnexo(const QString& arquivo);
    // Queues the notifications; true when every one of them, with its attachments, was queued.
    bool notificar(TListaNotificacoes& pListaNotificacoes);
    bool validarListaDeEmail(const TListaNotificacoes& pListaNotificacoes);
    QString SubstituiVariavelMensagem(const TListaTags& ListaTags, const QString& mensagemOriginal) const;
    QString getTamanhoArquivoFormatado(const QString& Caminho) const;
    qint64 TamanhoArquivoBytes(const QString& arquivo) const;

    const TListaAnexos& ListaAnexos() const { return *listaAnexos_; }

    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormDestroy(QObject* Sender);
    void btnEnviarClick();
    void btnEmailDestinatarioClick();
    void btnLocalizarAssuntoClick();
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();
    void btnAnexarArquivoClick();
    void btnRemoverAnexoClick();
    void lvAnexosDblClick();

    ui::TSpeedButton* btnEnviar;
    ui::TDBLookupComboBox* cmbRemetente;
    ui::TEdit* edtAssunto;
    ui::TSpeedButton* btnLocalizarAssunto;
    ui::TMemo* meMensagens;
    ui::TGroupBox* grpDestinatarios;
    ui::TcxGrid* grdDestinatario;
    ui::TSpeedButton* btnEmailDestinatario;
    ui::TButton* b_SelecionarTodos;
    ui::TButton* b_DesmarcarTodos;
    ui::TButton* b_InverterSelecao;
    ui::TPanel* pnlAnexo;
    ui::TSpeedButton* btnAnexarArquivo;
    ui::TSpeedButton* btnRemoverAnexo;
    ui::TListView* lvAnexos;
    db::Dataset* qryRemetente;
    db::DataSource* dsRemetente;
    db::MemDataset* qryDestinatario;
    db::DataSource* dsDestinatario;

private:
    void CriaControles();
    QWidget* CriaCabecalho();
    QWidget* CriaDestinatarios();
    QWidget* CriaPainelAnexo();
    void LigaEventos();
    void AbreRemetentes();
    void PreencheDestinatarios();
    void TrocaMarcas(int de, int para);
    void MontaNotificacoes(TListaNotificacoes& lista);
    void GravaNovosEmails(const TListaNotificacoes& lista);
    bool NotificaUma(TNotificacoes& notificacao);
    QString TipoEmailProcesso(const QString& outro) const;

    double idProcesso_ = 0;
    QString tabela_;
    double codigoEmpresa_ = 0;
    TListaEntidades* listaEntidades_ = nullptr;
    std::unique_ptr<TListaAnexos> listaAnexos_;
};

// True for an address the mail service can take (see the rules in the source).
bool EmailValido(const QString& email);

} // namespace zorva

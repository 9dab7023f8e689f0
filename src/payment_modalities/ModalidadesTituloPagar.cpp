#include "ModalidadesTituloPagar.h"

#include "U_Banco.h"

#include "payment_modalities/RegrasModalidade.h"
#include "payment_modalities/U_Titulo_Pagar_Detalhe_Modalidade/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "payables/SateliteTitulo.h"
#include "platform/ui/DBGrids.h"

#include <QBoxLayout>

namespace zorva {

namespace {

class ModalidadesTitulo : public ModalidadeTituloPagar {
public:
    explicit ModalidadesTitulo(TF_Titulo_Pagar_Detalhe& editor) : editor_(editor)
    {
        Q_Titulo_Modalidade_ = new db::Dataset(&editor);
        Q_Titulo_Modalidade_->setObjectName(QStringLiteral("Q_Titulo_Modalidade"));
        UPD_Titulo_Modalidade_ = new db::UpdateSql(&editor);
        ConfiguraConsultaModalidades(*Q_Titulo_Modalidade_, *UPD_Titulo_Modalidade_);
        DS_Titulo_Modalidade_ = new db::DataSource(&editor);
        DS_Titulo_Modalidade_->SetDataSet(Q_Titulo_Modalidade_);

        auto* grade = new ui::TDBGrid(editor.TabSheet4, QStringLiteral("DBGridModalidade"));
        grade->setDataSource(DS_Titulo_Modalidade_);
        grade->setReadOnly(true);
        for (const auto& [campo, titulo, largura] :
             {std::tuple{"CODIGO_BANCO_MODALIDADE", "Banco", 60}, {"MODALIDADE_PAGAMENTO", "Modalidade", 85},
              {"DESCRICAO_MODALIDADE", "Descrição", 330}, {"VALOR", "Valor", 100},
              {"CODIGO_BANCO_FORNECEDOR", "Banco Fornecedor", 120}, {"CODIGO_AGENCIA_FORNECEDOR", "Agencia Fornecedor", 130},
              {"DIGITO_AGENCIA_FORNECEDOR", "Dígito", 55}, {"CONTA_CORRENTE_FORNECEDOR", "CC Fornecedor", 110},
              {"DIGITO_CONTA_FORNECEDOR", "Dígito", 55}})
            grade->AddColumn(QString::fromLatin1(campo), QString::fromUtf8(titulo), largura);
        if (auto* linha = qobject_cast<QBoxLayout*>(editor.TabSheet4->layout()))
            linha->insertWidget(0, grade, 1);
    }

    ~ModalidadesTitulo() override
    {
        if (tela_)
            tela_->Free();
    }

    // After each action the list is read again, as the title's editor shows it.
    void Adiciona(db::Dataset& titulo) override
    {
        prepara(titulo).NovoRegistro(*Q_Titulo_Modalidade_);
        Reabre(titulo);
    }

    void Modifica(db::Dataset& titulo) override
    {
        TF_Titulo_Pagar_Detalhe_Modalidade& tela = prepara(titulo);
        if (!Q_Titulo_Modalidade_->IsEmpty())
            tela.AlteraRegistro(*Q_Titulo_Modalidade_);
        Reabre(titulo);
    }

    void Exclui(db::Dataset& titulo) override
    {
        TF_Titulo_Pagar_Detalhe_Modalidade& tela = prepara(titulo);
        if (!Q_Titulo_Modalidade_->IsEmpty())
            tela.ExcluiRegistro(*Q_Titulo_Modalidade_);
        Reabre(titulo);
    }

    // The rules of the opening run again: the title's uncovered amount follows the list.
    void Reabre(db::Dataset& titulo) override
    {
        if (Q_Titulo_Modalidade_->Active()
            && (Q_Titulo_Modalidade_->State() != db::DatasetState::Browse || Q_Titulo_Modalidade_->UpdatesPending()))
            return;
        Q_Titulo_Modalidade_->Close();
        prepara(titulo);
    }

private:
    // The rules and the editor are made on first use, with the title's query; the list is
    // opened again when it belongs to another title.
    TF_Titulo_Pagar_Detalhe_Modalidade& prepara(db::Dataset& titulo)
    {
        if (!regras_) {
            EditorTituloModalidades editor;
            editor.titulo = &titulo;
            editor.ValorLiquidoCalculado = [this] { return editor_.ValorLiquidoCalculado(); };
            editor.TotalPagoSemModalidade = [this] { return editor_.TotalPagoSemModalidade(); };
            editor.Calcula_Valor_Liquido = [this] { editor_.Calcula_Valor_Liquido(); };
            editor.GravaTitulo = [this, &titulo](bool) { editor_.Gravar(titulo); };
            editor.HabilitaNovaModalidade = [this](bool habilita) { editor_.b_adicionaModalidade->setEnabled(habilita); };
            editor.HabilitaFavorecido = [this](bool habilita) {
                editor_.edtFavorecido->setEnabled(habilita);
                editor_.btnFavorecido->setEnabled(habilita);
            };
            regras_ = std::make_unique<RegrasModalidade>(editor, *Q_Titulo_Modalidade_);
            tela_ = new TF_Titulo_Pagar_Detalhe_Modalidade(ContextoModalidade{
                editor, Q_Titulo_Modalidade_, DS_Titulo_Modalidade_, regras_.get(), [] { return false; }});
        }
        const QVariant chave = titulo.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).Value();
        db::Param& parametro = Q_Titulo_Modalidade_->ParamByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"));
        if (!Q_Titulo_Modalidade_->Active() || parametro.Value() != chave) {
            Q_Titulo_Modalidade_->Close();
            parametro.SetValue(chave);
            Q_Titulo_Modalidade_->Open();
        }
        return *tela_;
    }

    TF_Titulo_Pagar_Detalhe& editor_;
    db::Dataset* Q_Titulo_Modalidade_;
    db::UpdateSql* UPD_Titulo_Modalidade_;
    db::DataSource* DS_Titulo_Modalidade_;
    std::unique_ptr<RegrasModalidade> regras_;
    TF_Titulo_Pagar_Detalhe_Modalidade* tela_ = nullptr;
};

} // namespace

void RegistraModalidadeTituloPagar()
{
    RegistraSateliteTitulo<ModalidadeTituloPagar, ModalidadesTitulo>();
    RegistraCadastroBancos();
}

} // namespace zorva

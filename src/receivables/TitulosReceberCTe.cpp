// The receivables list as the CT-e editor drives it: the list itself, created hidden, whose CT-e
// fields follow the ones the editor sets on this interface.
#include "U_Titulo_Receber_Novo.h"

#include "cte/ServicosTitulosReceber.h"

namespace zorva {

namespace {

class ListaTitulosReceberCTe : public ListaTitulosReceber {
public:
    explicit ListaTitulosReceberCTe(QWidget* dono) : lista_(new TF_Titulo_Receber_Novo(dono))
    {
        F_Titulo_Receber_Novo = lista_;
        // The editor sets cte and id_cte here, in its own new-row routine: the list reads them
        // when the title is posted.
        db::Dataset& titulos = *lista_->Q_Titulo_Receber;
        db::Dataset::DatasetEvent antes = std::move(titulos.BeforePost);
        titulos.BeforePost = [this, antes](db::Dataset& d) {
            lista_->cte = cte;
            lista_->id_cte = id_cte;
            antes(d);
        };
    }
    ~ListaTitulosReceberCTe() override { lista_->Free(); }

    db::Dataset& Q_Titulo_Receber() override { return *lista_->Q_Titulo_Receber; }
    void Q_Titulo_ReceberAfterInsert(db::Dataset& DataSet) override { lista_->Q_Titulo_ReceberAfterInsert(DataSet); }
    void B_NovoClick() override
    {
        lista_->avulsa = false;
        lista_->B_Novo->Click();
    }
    void B_AlteraClick() override
    {
        lista_->avulsa = true;
        lista_->B_Altera->Click();
    }

private:
    TF_Titulo_Receber_Novo* lista_;
};

} // namespace

void registraTitulosReceber()
{
    ServicoTela<ListaTitulosReceber>::Registra(
        [](QWidget* dono) -> std::unique_ptr<ListaTitulosReceber> { return std::make_unique<ListaTitulosReceberCTe>(dono); });
}

} // namespace zorva

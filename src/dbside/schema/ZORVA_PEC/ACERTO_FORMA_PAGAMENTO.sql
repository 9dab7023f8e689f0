-- How a livestock settlement is paid: one payable title per row, with the advance it used.
CREATE TABLE ZORVA_PEC.ACERTO_FORMA_PAGAMENTO (
    ID_ACERTO_FORMA_PAGAMENTO  NUMBER(10) NOT NULL PRIMARY KEY,
    ID_ACERTO                  NUMBER(10) NOT NULL,
    SEQUENCIAL_TITULO_PAGAR    NUMBER(10),
    VALOR_ADIANTAMENTO         NUMBER(15,2)
);

-- Electronic payments of a payable title that were cancelled, with who cancelled them and when.
CREATE TABLE ZORVA_FIN.HISTORICO_CANCELAMENTO_PAGFOR (
    ID_HISTORICO_CANCELAMENTO   NUMBER(10) NOT NULL PRIMARY KEY,
    SEQUENCIAL_PAGAMENTO        NUMBER(10),
    SEQUENCIAL_TITULO_PAGAR     NUMBER(10),
    ID_TITULO_PAGAR_MODALIDADE  NUMBER(10),
    DATA_PAGAMENTO              DATE,
    RETORNO                     VARCHAR2(1),
    DATA_BAIXA                  DATE,
    USUARIO                     VARCHAR2(30),
    DATA_CANCELAMENTO           DATE
);

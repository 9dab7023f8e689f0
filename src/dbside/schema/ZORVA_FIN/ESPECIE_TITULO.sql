-- Kinds of receivable title.
CREATE TABLE ZORVA_FIN.ESPECIE_TITULO (
    SEQUENCIAL_ESPECIE_TITULO  NUMBER(10) NOT NULL PRIMARY KEY,
    CODIGO_ESPECIE             VARCHAR2(5),
    DESCRICAO                  VARCHAR2(60),
    -- 1: a payable title of the species must be split over its whole value.
    OBRIGATORIO_RATEIO_CUSTO_PAGAR  NUMBER(1),
    -- 1: titles of the species are charged through a bank remittance.
    REMESSA_BANCARIA           NUMBER(1)
);

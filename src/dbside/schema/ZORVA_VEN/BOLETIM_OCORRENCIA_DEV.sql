-- Devolution occurrence bulletins: the order whose goods an entry note brings back.
CREATE TABLE ZORVA_VEN.BOLETIM_OCORRENCIA_DEV (
    ID_BOLETIM_OCORRENCIA_DEV  NUMBER(10) NOT NULL PRIMARY KEY,
    SEQUENCIAL_NOTA_ENTRADA    NUMBER(10) NOT NULL,
    NUMERO_PEDIDO              NUMBER(10)
);

-- Items of a devolution occurrence, by the order whose goods come back.
CREATE TABLE ZORVA_VEN.BOLETIM_OCORRENCIA_DEV_ITEM (
    ID_BOLETIM_OCORRENCIA_DEV_ITEM  NUMBER(10) NOT NULL PRIMARY KEY,
    ID_BOLETIM_OCORRENCIA_DEV       NUMBER(10),
    NUMERO_PEDIDO                   NUMBER(10)
);

-- The e-mail addresses of an entity, by purpose (TIPO_MAIL): FI Financeiro, FA Faturamento,
-- CO Comercial, EX Exportação, PE Pessoal (also when empty), CP Compras; any other code is
-- file transfer.
CREATE TABLE ZORVA_VEN.ENTIDADE_EMAIL (
    ID_ENTIDADE_EMAIL  NUMBER(10) NOT NULL PRIMARY KEY,
    ID_ENTIDADE        NUMBER(10) NOT NULL,
    TIPO_MAIL          VARCHAR2(2),
    EMAIL              VARCHAR2(200)
);
CREATE INDEX ZORVA_VEN.IX_ENTIDADE_EMAIL ON ZORVA_VEN.ENTIDADE_EMAIL (ID_ENTIDADE);

-- Kinds of relationship an entity may have with the company (client, supplier, carrier, ...).
CREATE TABLE ZORVA_VEN.TIPO_ENTIDADE (
    ID_TIPO_ENTIDADE  NUMBER(10) NOT NULL PRIMARY KEY,
    DESCRICAO         VARCHAR2(60)
);

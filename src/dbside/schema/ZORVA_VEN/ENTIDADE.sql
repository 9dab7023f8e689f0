CREATE TABLE ZORVA_VEN.entidade (
    id_entidade  NUMBER(10) NOT NULL PRIMARY KEY,
    nome         VARCHAR2(100),
    cpf_cnpj     VARCHAR2(18),
    ativa        NUMBER(1)
);

CREATE TABLE ZORVA_VEN.entidade (
    id_entidade      NUMBER(10) NOT NULL PRIMARY KEY,
    codigo_entidade  NUMBER(10),
    nome             VARCHAR2(100),
    fantasia         VARCHAR2(100),
    cpf_cnpj         VARCHAR2(18),
    rg_inscricao     VARCHAR2(20),
    endereco         VARCHAR2(100),
    numero           VARCHAR2(10),
    complemento      VARCHAR2(60),
    bairro           VARCHAR2(60),
    cidade           VARCHAR2(60),
    cep              VARCHAR2(9),
    uf               VARCHAR2(2),
    id_pais          NUMBER(10),
    fone             VARCHAR2(20),
    email            VARCHAR2(100),
    ativa            NUMBER(1),
    inscricao_municipal  VARCHAR2(20),
    -- F person, J company, E foreigner.
    tipo_entidade    VARCHAR2(1),
    -- The commission type of a representative; 3 prints its lists' duplicates without titles.
    tipo_comissao    NUMBER(2)
);

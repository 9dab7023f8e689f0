CREATE TABLE ZORVA_RH.funcionario (
    codigo_funcionario            NUMBER(10) NOT NULL PRIMARY KEY,
    nome                          VARCHAR2(100),
    cpf                           VARCHAR2(14),
    username                      VARCHAR2(30),
    id_entidade                   NUMBER(10),
    cte_permitir_faturar          NUMBER(1),
    liberar_expedicao             NUMBER(1),
    permite_cliente_dev_romaneio  NUMBER(1)
);
